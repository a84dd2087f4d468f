package VBA;

/** A runtime array of Date elements. */
public class VBArrayDate extends VBArray {
    public VBArrayDate() { super(); }

    protected VBArray newSubArray() { return new VBArrayDate(); }

    public VBArrayDate(int upperBound) { super(upperBound); }

    public VBArrayDate(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return Values.numberToDate(0); }

    protected Object coerce(Object value) { return Values.toDate(value); }

    public java.util.Date getDate(int index) { return (java.util.Date) valueOfObj(index); }

    public void setDate(int index, java.util.Date value) { setValueObj(index, value); }
}
