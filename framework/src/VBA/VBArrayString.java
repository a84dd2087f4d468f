package VBA;

/** A runtime array of String elements. */
public class VBArrayString extends VBArray {
    public VBArrayString() { super(); }

    public VBArrayString(int upperBound) { super(upperBound); }

    public VBArrayString(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return ""; }

    public String getString(int index) { return (String) items[check(index)]; }

    public void setString(int index, String value) { items[check(index)] = value; }
}
