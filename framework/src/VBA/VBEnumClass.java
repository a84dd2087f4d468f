package VBA;

/** Base class of the classes generated for Enum blocks; their members are static Long constants. */
public abstract class VBEnumClass implements java.io.Serializable {
    protected VBEnumClass() {}
}
