package VBA;

import java.util.Arrays;

/**
 * A runtime array of Long elements. The values of the last level live in a long[] so reading and writing
 * them neither boxes nor converts; the levels above it hold sub-arrays as usual. An array that was made
 * several-dimensional and then cut back with Preserve keeps its values in items instead (leaf is null then).
 */
public class VBArrayLong extends VBArray {
    private static final Object[] NO_ITEMS = new Object[0];

    /** The values of this level when it is the last one; null while items holds them. No initializer: the
     * super constructors already set it through allocate. */
    private long[] leaf;

    public VBArrayLong() { super(); }

    public VBArrayLong(int upperBound) { super(upperBound); }

    public VBArrayLong(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return Long.valueOf(0); }

    protected Object coerce(Object value) { return Long.valueOf(Values.toLong(value)); }

    protected void allocate(int count, boolean preserve) {
        boolean valuesInItems = lowers.length > 1 || (leaf == null && this.count > 0);
        if (preserve && valuesInItems) {
            leaf = null;
            super.allocate(count, true);
            return;
        }
        leaf = preserve && leaf != null ? Arrays.copyOf(leaf, count) : new long[count];
        items = NO_ITEMS;
        this.count = count;
    }

    protected void leafToObjects() {
        if (leaf == null) return;
        Object[] boxed = new Object[count];
        for (int i = 0; i < count; i++) boxed[i] = Long.valueOf(leaf[i]);
        items = boxed;
        leaf = null;
    }

    protected Object element(int i) { return leaf != null ? Long.valueOf(leaf[i]) : super.element(i); }

    protected void putElement(int i, Object value) {
        if (leaf != null) leaf[i] = Values.toLong(value);
        else super.putElement(i, value);
    }

    protected void copyLeafTo(VBArray copy) {
        if (leaf == null) return;
        if (copy instanceof VBArrayLong) {
            ((VBArrayLong) copy).leaf = leaf.clone();
            return;
        }
        Object[] boxed = new Object[count];
        for (int i = 0; i < count; i++) boxed[i] = Long.valueOf(leaf[i]);
        copy.items = boxed;
    }

    public void erase() {
        super.erase();
        leaf = null;
    }

    public void setValueLng(int index, long value) {
        if (leaf != null) leaf[check(index)] = value;
        else super.setValueLng(index, value);
    }

    public long valueOfLng(int index) {
        return leaf != null ? leaf[check(index)] : super.valueOfLng(index);
    }

    public long getLong(int index) { return valueOfLng(index); }

    public void setLong(int index, long value) { setValueObj(index, value); }
}
