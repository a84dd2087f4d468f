package VBA;

/** A runtime array of Variant elements; every element is a Variant, Empty at first. */
public class VBArrayVariant extends VBArray {
    public VBArrayVariant() { super(); }

    protected VBArray newSubArray() { return new VBArrayVariant(); }

    public VBArrayVariant(int upperBound) { super(upperBound); }

    public VBArrayVariant(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return new VBVariant(); }

    // A shared Variant cannot change, so the element may be that Variant itself; any other is copied.
    protected Object coerce(Object value) { return value instanceof VBVariant && ((VBVariant) value).isShared() ? value : new VBVariant(value); }

    public VBVariant getValueVar(int index) { return valueOfVar(index); }

    // An element of a one-dimensional array within its bounds is answered at once; everything else,
    // the errors included, takes the shared way.
    public VBVariant valueOfVar(int index) {
        if (lowers.length == 1) {
            long i = (long) index - lowers[0];
            if (i >= 0 && i < count) {
                Object v = items[(int) i];
                if (v instanceof VBVariant) return (VBVariant) v;
            }
        }
        return super.valueOfVar(index);
    }
}
