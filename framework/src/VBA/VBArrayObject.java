package VBA;

/** A runtime array of object elements (Nothing at first). */
public class VBArrayObject extends VBArray {
    public VBArrayObject() { super(); }

    protected VBArray newSubArray() { return new VBArrayObject(); }

    public VBArrayObject(int upperBound) { super(upperBound); }

    public VBArrayObject(int[] upperBounds) { super(upperBounds); }
}
