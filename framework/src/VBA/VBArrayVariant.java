package VBA;

/** A runtime array of Variant elements; every element is a Variant, Empty at first. */
public class VBArrayVariant extends VBArray {
    public VBArrayVariant() { super(); }

    public VBArrayVariant(int upperBound) { super(upperBound); }

    public VBArrayVariant(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return new VBVariant(); }

    protected Object coerce(Object value) { return new VBVariant(value); }

    public VBVariant getValueVar(int index) { return valueOfVar(index); }
}
