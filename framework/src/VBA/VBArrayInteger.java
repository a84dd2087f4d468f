package VBA;

import java.util.Arrays;

/**
 * A runtime array of Integer elements. The values of the last level live in a int[] so reading and writing
 * them neither boxes nor converts; the levels above it hold sub-arrays as usual. An array that was made
 * several-dimensional and then cut back with Preserve keeps its values in items instead (leaf is null then).
 */
public class VBArrayInteger extends VBArray {
    private static final Object[] NO_ITEMS = new Object[0];

    /** The values of this level when it is the last one; null while items holds them. No initializer: the
     * super constructors already set it through allocate. */
    private int[] leaf;

    public VBArrayInteger() { super(); }

    public VBArrayInteger(int upperBound) { super(upperBound); }

    public VBArrayInteger(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return Integer.valueOf(0); }

    protected Object coerce(Object value) { return Integer.valueOf(Values.toInt(value)); }

    protected void allocate(int count, boolean preserve) {
        boolean valuesInItems = lowers.length > 1 || (leaf == null && this.count > 0);
        if (preserve && valuesInItems) {
            leaf = null;
            super.allocate(count, true);
            return;
        }
        leaf = preserve && leaf != null ? Arrays.copyOf(leaf, count) : new int[count];
        items = NO_ITEMS;
        this.count = count;
    }

    protected void leafToObjects() {
        if (leaf == null) return;
        Object[] boxed = new Object[count];
        for (int i = 0; i < count; i++) boxed[i] = Integer.valueOf(leaf[i]);
        items = boxed;
        leaf = null;
    }

    protected Object element(int i) { return leaf != null ? Integer.valueOf(leaf[i]) : super.element(i); }

    protected void putElement(int i, Object value) {
        if (leaf != null) leaf[i] = Values.toInt(value);
        else super.putElement(i, value);
    }

    protected void copyLeafTo(VBArray copy) {
        if (leaf == null) return;
        if (copy instanceof VBArrayInteger) {
            ((VBArrayInteger) copy).leaf = leaf.clone();
            return;
        }
        Object[] boxed = new Object[count];
        for (int i = 0; i < count; i++) boxed[i] = Integer.valueOf(leaf[i]);
        copy.items = boxed;
    }

    public void erase() {
        super.erase();
        leaf = null;
    }

    public void setValueInt(int index, int value) {
        if (leaf != null) leaf[check(index)] = value;
        else super.setValueInt(index, value);
    }

    public int valueOfInt(int index) {
        return leaf != null ? leaf[check(index)] : super.valueOfInt(index);
    }

    public int getInteger(int index) { return valueOfInt(index); }

    public void setInteger(int index, int value) { setValueObj(index, value); }
}
