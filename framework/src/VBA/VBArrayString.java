package VBA;

/** A runtime array of String elements. */
public class VBArrayString extends VBArray {
    public VBArrayString() { super(); }

    protected VBArray newSubArray() { return new VBArrayString(); }

    public VBArrayString(int upperBound) { super(upperBound); }

    public VBArrayString(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return ""; }

    protected Object coerce(Object value) { return Values.toStr(value); }

    public String getString(int index) { return valueOfStr(index); }

    public void setString(int index, String value) { setValueObj(index, value); }
}
