package VBA;

/** A runtime array of Variant elements. */
public class VBArrayVariant extends VBArray {
    public VBArrayVariant() { super(); }

    public VBArrayVariant(int upperBound) { super(upperBound); }

    public VBArrayVariant(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return new VBVariant(); }

    public VBVariant getValueVar(int index) { return (VBVariant) items[check(index)]; }

    public void setValueVar(int index, VBVariant value) { items[check(index)] = value == null ? new VBVariant() : value; }
}
