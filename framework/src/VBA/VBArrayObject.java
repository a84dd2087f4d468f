package VBA;

/** A runtime array of object elements (Nothing at first). */
public class VBArrayObject extends VBArray {
    public VBArrayObject() { super(); }

    protected VBArray newSubArray() { return new VBArrayObject(); }

    public VBArrayObject(int upperBound) { super(upperBound); }

    public VBArrayObject(int[] upperBounds) { super(upperBounds); }

    /** An element given no object is Nothing, also read as a Variant. */
    @Override
    public VBVariant valueOfVar(int index) {
        VBVariant v = super.valueOfVar(index);
        return v.isEmpty() ? VBVariant.valueOf((Object) null) : v;
    }
}
