package VBA;

/** A runtime array of one or more dimensions whose indexes start at 0; elements are objects. */
public class VBArray implements IVBArray, java.io.Serializable {
    protected Object[] items;
    protected int[] upper;

    public VBArray() { this(new int[] {-1}); }

    public VBArray(int upperBound) { this(new int[] {upperBound}); }

    public VBArray(int[] upperBounds) { redim(upperBounds, false); }

    /** Wraps a Java array (of any element type, any depth) as a runtime array. */
    public static VBArray createVBArray(Object javaArray) {
        if (javaArray == null) return null;
        if (!javaArray.getClass().isArray()) throw new IllegalArgumentException("not an array");
        int n = java.lang.reflect.Array.getLength(javaArray);
        VBArray a = new VBArray(n - 1);
        for (int i = 0; i < n; i++) {
            Object v = java.lang.reflect.Array.get(javaArray, i);
            a.items[i] = v != null && v.getClass().isArray() ? createVBArray(v) : v;
        }
        return a;
    }

    /** An empty argument array with the given upper bound, for ParamArray parameters. */
    public static VBParamArray createParamArray(int upperBound) { return new VBParamArray(upperBound); }

    /** The array of a designed control array: elements lowerBound..upperBound are addressed by index. */
    public static VBArrayObject createParamArray(int lowerBound, int upperBound) {
        return new VBArrayObject(Math.max(upperBound, 0));
    }

    protected Object newElement() { return null; }

    public Object getFromDimension(int index) { return items[check(index)]; }

    public Object getValue(int index) { return items[check(index)]; }

    public void setValue(int index, Object value) { items[check(index)] = value; }

    public int getLBound(int dimension) { checkDimension(dimension); return 0; }

    public int getUBound(int dimension) { return upper[checkDimension(dimension) - 1]; }

    public int getDimensions() { return upper.length; }

    public int length() { return items.length; }

    public void redim(int[] upperBounds, boolean preserve) {
        if (upperBounds == null || upperBounds.length == 0) upperBounds = new int[] {-1};
        Object[] old = items;
        upper = upperBounds.clone();
        items = new Object[Math.max(upper[0] + 1, 0)];
        for (int i = 0; i < items.length; i++) {
            if (preserve && old != null && i < old.length) items[i] = old[i];
            else if (upper.length > 1) items[i] = newSubArray(java.util.Arrays.copyOfRange(upper, 1, upper.length));
            else items[i] = newElement();
        }
    }

    protected VBArray newSubArray(int[] upperBounds) {
        try {
            VBArray sub = getClass().getDeclaredConstructor().newInstance();
            sub.redim(upperBounds, false);
            return sub;
        } catch (ReflectiveOperationException e) {
            return new VBArray(upperBounds);
        }
    }

    public void erase() { redim(upper, false); }

    protected int check(int index) {
        if (index < 0 || index >= items.length) throw new ArrayIndexOutOfBoundsException("Subscript out of range: " + index);
        return index;
    }

    private int checkDimension(int dimension) {
        if (dimension < 1 || dimension > upper.length) throw new ArrayIndexOutOfBoundsException("Subscript out of range: " + dimension);
        return dimension;
    }
}
