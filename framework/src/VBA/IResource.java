package VBA;

/** A resource of the project (a picture, a sound, a text) packed into the program's jar. */
public interface IResource {
    /** The path of the resource inside the jar. */
    String getResourcePath();
}
