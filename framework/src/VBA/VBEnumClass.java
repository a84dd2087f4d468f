package VBA;

/** Base class of the classes generated for Enum blocks. */
public abstract class VBEnumClass implements java.io.Serializable {
    protected VBEnumClass() {}
}
