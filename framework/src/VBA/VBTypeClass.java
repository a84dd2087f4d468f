package VBA;

/** Base class of the classes generated for Type blocks: records that are copied on assignment. */
public abstract class VBTypeClass implements Cloneable, java.io.Serializable {
    protected VBTypeClass() {}

    public Object clone() {
        try {
            return super.clone();
        } catch (CloneNotSupportedException e) {
            throw new InternalError(e.toString());
        }
    }
}
