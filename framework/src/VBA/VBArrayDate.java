package VBA;

/** A runtime array of Date elements. */
public class VBArrayDate extends VBArray {
    public VBArrayDate() { super(); }

    public VBArrayDate(int upperBound) { super(upperBound); }

    public VBArrayDate(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return null; }

    public java.util.Date getDate(int index) { return (java.util.Date) items[check(index)]; }

    public void setDate(int index, java.util.Date value) { items[check(index)] = value; }
}
