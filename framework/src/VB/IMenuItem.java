package VB;

/** A menu entry of a window's menu bar, as the window's MenuClick handler receives it. */
public interface IMenuItem {
    /** The name the entry was created with. */
    String $ControlID();
    String $Caption();
    void $Caption(String v);
    boolean $Enabled();
    void $Enabled(boolean v);
}
