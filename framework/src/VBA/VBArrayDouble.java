package VBA;

import java.util.Arrays;

/**
 * A runtime array of Double elements. The values of the last level live in a double[] so reading and writing
 * them neither boxes nor converts; the levels above it hold sub-arrays as usual. An array that was made
 * several-dimensional and then cut back with Preserve keeps its values in items instead (leaf is null then).
 */
public class VBArrayDouble extends VBArray {
    private static final Object[] NO_ITEMS = new Object[0];

    /** The values of this level when it is the last one; null while items holds them. No initializer: the
     * super constructors already set it through allocate. */
    private double[] leaf;

    public VBArrayDouble() { super(); }

    public VBArrayDouble(int upperBound) { super(upperBound); }

    public VBArrayDouble(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return Double.valueOf(0); }

    protected Object coerce(Object value) { return Double.valueOf(Values.toDouble(value)); }

    protected void allocate(int count, boolean preserve) {
        boolean valuesInItems = lowers.length > 1 || (leaf == null && this.count > 0);
        if (preserve && valuesInItems) {
            leaf = null;
            super.allocate(count, true);
            return;
        }
        leaf = preserve && leaf != null ? Arrays.copyOf(leaf, count) : new double[count];
        items = NO_ITEMS;
        this.count = count;
    }

    protected void leafToObjects() {
        if (leaf == null) return;
        Object[] boxed = new Object[count];
        for (int i = 0; i < count; i++) boxed[i] = Double.valueOf(leaf[i]);
        items = boxed;
        leaf = null;
    }

    protected Object element(int i) { return leaf != null ? Double.valueOf(leaf[i]) : super.element(i); }

    protected void putElement(int i, Object value) {
        if (leaf != null) leaf[i] = Values.toDouble(value);
        else super.putElement(i, value);
    }

    protected void copyLeafTo(VBArray copy) {
        if (leaf == null) return;
        if (copy instanceof VBArrayDouble) {
            ((VBArrayDouble) copy).leaf = leaf.clone();
            return;
        }
        Object[] boxed = new Object[count];
        for (int i = 0; i < count; i++) boxed[i] = Double.valueOf(leaf[i]);
        copy.items = boxed;
    }

    public void erase() {
        super.erase();
        leaf = null;
    }

    public void setValueDbl(int index, double value) {
        if (leaf != null) leaf[check(index)] = value;
        else super.setValueDbl(index, value);
    }

    public double valueOfDbl(int index) {
        return leaf != null ? leaf[check(index)] : super.valueOfDbl(index);
    }

    public double getDouble(int index) { return valueOfDbl(index); }

    public void setDouble(int index, double value) { setValueObj(index, value); }
}
