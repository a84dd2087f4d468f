package VB;

/** Marks a class as a control that can be placed on a designed form. */
public interface IZantroControl {
}
