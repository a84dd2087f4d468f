package VBA;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Iterator;
import java.util.List;
import java.util.NoSuchElementException;

/**
 * A runtime array of one or more dimensions with lower and upper bounds per dimension. The top level holds
 * the last dimension; each of its elements is a sub-array (of the same class) for the dimensions before it,
 * and the elements of the lowest level are the values. This class keeps values as they are given; the typed
 * subclasses (VBArrayInteger, ...) turn every stored value into their element type and start elements with
 * that type's default. A missing element reads as the default of the kind asked for (0, "", False, Empty).
 */
public class VBArray implements IVBArray, Iterable<Object>, java.io.Serializable {
    /** The most elements one level may hold. */
    private static final int MAX_ELEMENTS = 1 << 28;

    // The levels of an erased array, shared: no array's bounds are changed in place.
    private static final Object[] NO_ITEMS = new Object[0];
    private static final int[] EMPTY_LOWERS = {0};
    private static final int[] EMPTY_UPPERS = {-1};

    protected Object[] items = new Object[0];
    /** The number of elements of this level (the typed arrays may keep their values outside items). */
    protected int count;
    /** Bounds of this level (index 0) and of the levels below it. */
    protected int[] lowers = {0};
    protected int[] uppers = {-1};

    public VBArray() {}

    public VBArray(int upperBound) { setBound(0, upperBound, false); }

    public VBArray(int[] upperBounds) { redim(upperBounds, false); }

    // --- creation from values of other kinds -------------------------------------------------------

    /**
     * After a Java method that was given a one-dimensional array of the program as a Java array (a copy,
     * see intArray ...): the array takes the copy's elements, so that what the method did (Arrays.sort,
     * Arrays.fill) is the program's.
     */
    public static void takeBack(IVBArray array, Object javaArray) {
        if (array == null || javaArray == null) return;
        int n = java.lang.reflect.Array.getLength(javaArray);
        int lower = array.getLBound(1);
        if (javaArray instanceof byte[]) {
            byte[] bytes = (byte[]) javaArray;
            for (int i = 0; i < n; i++) array.setValueInt(lower + i, bytes[i] & 0xFF);
            return;
        }
        for (int i = 0; i < n; i++) array.setValueObj(lower + i, java.lang.reflect.Array.get(javaArray, i));
    }

    /**
     * takeBack for an array of a class's objects: a value the method put there that is no object of the
     * class is a type mismatch, raised before any element changes.
     */
    public static void takeBack(IVBArray array, Object javaArray, Class<?> elementClass) {
        if (array == null || !(javaArray instanceof Object[])) return;
        for (Object v : (Object[]) javaArray) {
            if (v != null && !elementClass.isInstance(v)) throw VBRuntimeError.typeMismatch(v);
        }
        takeBack(array, javaArray);
    }

    /**
     * System.arraycopy, which generated code calls here: an array of the program takes part in its Java form,
     * as a Java method is given it (positions counted from its first element), and the copied elements come
     * back into it. Java's own rules hold: the two arrays hold one kind of element (else Type mismatch), and a
     * position or length outside them is Subscript out of range.
     */
    public static void arraycopy(Object src, int srcPos, Object dest, int destPos, int length) {
        Object from = javaForm(src);
        Object to = src == dest ? from : javaForm(dest);
        System.arraycopy(from, srcPos, to, destPos, length);
        if (dest instanceof IVBArray) takeBack((IVBArray) dest, to);
    }

    /** An array of the program as a Java method is given it; any other object as it is. */
    private static Object javaForm(Object a) {
        if (a instanceof VBArrayInteger) return ((VBArray) a).intArray();
        if (a instanceof VBArrayDouble) return ((VBArray) a).doubleArray();
        if (a instanceof VBArraySingle) return ((VBArray) a).floatArray();
        if (a instanceof VBArrayByte) return ((VBArray) a).byteArray();
        if (a instanceof VBArrayBoolean) return ((VBArray) a).boolArray();
        if (a instanceof VBArrayString) return ((VBArray) a).stringArray();
        if (a instanceof IVBArray) return ((IVBArray) a).objectArray();
        return a;
    }

    /** Wraps a host array (of any element type and depth) as a runtime array of values. */
    public static VBArray createVBArray(Object javaArray) {
        if (javaArray == null) return null;
        if (javaArray instanceof VBArray) return (VBArray) javaArray;
        if (javaArray instanceof String) return createVBArray((String) javaArray);
        if (!javaArray.getClass().isArray()) throw VBRuntimeError.typeMismatch(javaArray);
        int n = java.lang.reflect.Array.getLength(javaArray);
        VBArray a = new VBArray(n - 1);
        for (int i = 0; i < n; i++) {
            Object v = java.lang.reflect.Array.get(javaArray, i);
            a.items[i] = v != null && v.getClass().isArray() ? createVBArray(v) : v;
        }
        return a;
    }

    /** A text as an array of its bytes (UTF-8). */
    public static VBArrayByte createVBArray(String text) {
        return createVBArray(Strings.StringToArray(text));
    }

    public static VBArrayByte createVBArray(byte[] values) {
        VBArrayByte a = new VBArrayByte(values == null ? -1 : values.length - 1);
        for (int i = 0; values != null && i < values.length; i++) a.putElement(i, values[i] & 0xFF);
        return a;
    }

    public static VBArrayInteger createVBArray(int[] values) {
        VBArrayInteger a = new VBArrayInteger(values == null ? -1 : values.length - 1);
        for (int i = 0; values != null && i < values.length; i++) a.putElement(i, values[i]);
        return a;
    }

    public static VBArrayLong createVBArray(long[] values) {
        VBArrayLong a = new VBArrayLong(values == null ? -1 : values.length - 1);
        for (int i = 0; values != null && i < values.length; i++) a.putElement(i, values[i]);
        return a;
    }

    public static VBArrayDouble createVBArray(double[] values) {
        VBArrayDouble a = new VBArrayDouble(values == null ? -1 : values.length - 1);
        for (int i = 0; values != null && i < values.length; i++) a.putElement(i, values[i]);
        return a;
    }

    public static VBArraySingle createVBArray(float[] values) {
        VBArraySingle a = new VBArraySingle(values == null ? -1 : values.length - 1);
        for (int i = 0; values != null && i < values.length; i++) a.putElement(i, values[i]);
        return a;
    }

    public static VBArrayBoolean createVBArray(boolean[] values) {
        VBArrayBoolean a = new VBArrayBoolean(values == null ? -1 : values.length - 1);
        for (int i = 0; values != null && i < values.length; i++) a.putElement(i, values[i]);
        return a;
    }

    public static VBArrayChar createVBArray(char[] values) {
        VBArrayChar a = new VBArrayChar(values == null ? -1 : values.length - 1);
        for (int i = 0; values != null && i < values.length; i++) a.putElement(i, values[i]);
        return a;
    }

    public static VBArrayString createVBArray(String[] values) {
        VBArrayString a = new VBArrayString(values == null ? -1 : values.length - 1);
        for (int i = 0; values != null && i < values.length; i++) a.putElement(i, values[i] == null ? "" : values[i]);
        return a;
    }

    public static VBArrayDate createVBArray(java.util.Date[] values) {
        VBArrayDate a = new VBArrayDate(values == null ? -1 : values.length - 1);
        for (int i = 0; values != null && i < values.length; i++) a.putElement(i, values[i]);
        return a;
    }

    public static VBArrayObject createVBArray(Object[] values) {
        VBArrayObject a = new VBArrayObject(values == null ? -1 : values.length - 1);
        for (int i = 0; values != null && i < values.length; i++) a.putElement(i, values[i]);
        return a;
    }

    /** The argument array of a late-bound call or a ParamArray parameter: Variants 0 to upperBound. */
    public static VBParamArray createParamArray(int upperBound) { return new VBParamArray(upperBound); }

    /** The array of a designed control array: elements lowerBound..upperBound are addressed by their index. */
    public static VBArrayObject createParamArray(int lowerBound, int upperBound) {
        VBArrayObject a = new VBArrayObject();
        a.setBound(lowerBound, upperBound, false);
        return a;
    }

    /**
     * The Variant array that ReDim of a Variant sizes: with Preserve the array the Variant holds (one of
     * another element type and one dimension is copied into a Variant array), else a new one.
     */
    public static VBArrayVariant arrayForReDim(VBVariant v, boolean preserve) {
        Object held = v == null ? null : v.getValue();
        if (preserve && held instanceof VBArrayVariant) return (VBArrayVariant) held;
        VBArrayVariant a = new VBArrayVariant();
        if (preserve && held instanceof VBArray && ((VBArray) held).getDimensions() == 1) {
            VBArray old = (VBArray) held;
            a.setBound(old.getLBound(1), old.getUBound(1), false);
            // (Counted from the lower bound: an upper bound of 2147483647 has no index behind it.)
            int first = old.getLBound(1);
            for (int k = 0; k < old.length(); k++) a.setValueVar(first + k, old.valueOfVar(first + k));
        }
        return a;
    }

    /** The array as a Variant array of the same bounds: the array itself when it is one, else a copy. */
    public static VBArrayVariant toVariantArray(IVBArray a) {
        if (a == null || a instanceof VBArrayVariant) return (VBArrayVariant) a;
        return (VBArrayVariant) copyInto((VBArray) a, new VBArrayVariant());
    }

    /** The array as an Object array of the same bounds: the array itself when it is one, else a copy. */
    public static VBArrayObject toObjectArray(IVBArray a) {
        if (a == null || a instanceof VBArrayObject) return (VBArrayObject) a;
        return (VBArrayObject) copyInto((VBArray) a, new VBArrayObject());
    }

    /**
     * The array an assignment gives an array variable (b = a): a copy of its own, so that a change of
     * either is not the other's.
     */
    public static VBArray assigned(VBArray a) { return a == null ? null : a.copy(); }

    /** A copy of the array: an array of the same class, bounds and elements. */
    @SuppressWarnings("unchecked")
    static <T extends VBArray> T copyOf(T a) {
        if (a == null) return null;
        try {
            return (T) copyInto(a, a.getClass().newInstance());
        } catch (InstantiationException e) {
            return a;  // no class of its own to copy into
        } catch (IllegalAccessException e) {
            return a;
        }
    }

    // Gives `to` the bounds of `from` (in the order they were set) and copies the elements over.
    private static VBArray copyInto(VBArray from, VBArray to) {
        int dims = from.getDimensions();
        if (dims == 0) return to;
        to.setBound(from.lowers[0], from.uppers[0], false);
        for (int d = 1; d < dims; d++) to.addDimension(from.lowers[d], from.uppers[d], false);
        copyElements(from, to);
        return to;
    }

    private static void copyElements(VBArray from, VBArray to) {
        for (int k = 0; k < from.count; k++) {
            int i = from.lowers[0] + k;
            if (from.lowers.length == 1) {
                to.setValue(i, from.valueOfObj(i));
            } else {
                copyElements((VBArray) from.getFromDimension(i), (VBArray) to.getFromDimension(i));
            }
        }
    }

    /** Gives the array the values of a declaration's value list, from index 0, each taking the element type. */
    public void assignElements(IVBArray values) {
        int first = values == null || values.getDimensions() == 0 ? 0 : values.getLBound(1);
        int n = values == null || values.getDimensions() == 0 ? 0 : values.getUBound(1) - first + 1;
        setBound(0, n - 1, false);
        for (int i = 0; i < n; i++) setValue(i, values.valueOfObj(first + i));
    }

    // --- bounds ------------------------------------------------------------------------------------

    public void setBound(int lowerBound, int upperBound, boolean preserve) {
        if (preserve) keepsDimensions(1);
        setTop(lowerBound, upperBound, preserve);
    }

    // ReDim Preserve keeps the number of dimensions of an array that has bounds: its values have no place
    // in another shape (error 9), and the array stays as it was.
    private void keepsDimensions(int dims) {
        boolean bounded = lowers.length > 1 || uppers[0] >= lowers[0];
        if (bounded && lowers.length != dims) throw new VBRuntimeError(VBRuntimeError.SUBSCRIPT_OUT_OF_RANGE,
            "Subscript out of range: ReDim Preserve of " + lowers.length + " dimensions to " + dims);
    }

    private void setTop(int lowerBound, int upperBound, boolean preserve) {
        if (lowerBound == -1 && upperBound == -1 && !preserve) {
            erase();
            return;
        }
        if ((long) upperBound < (long) lowerBound - 1) throw new VBRuntimeError(VBRuntimeError.SUBSCRIPT_OUT_OF_RANGE,
            "Subscript out of range: bounds " + lowerBound + " To " + upperBound);
        long count = (long) upperBound - lowerBound + 1;
        if (count > MAX_ELEMENTS) throw new VBRuntimeError(VBRuntimeError.OUT_OF_MEMORY, "Out of memory: " + count + " elements");
        allocate((int) count, preserve);
        lowers = new int[] {lowerBound};
        uppers = new int[] {upperBound};
    }

    public void addDimension(int lowerBound, int upperBound, boolean preserve) {
        long count = (long) upperBound - lowerBound + 1;
        if (count < 0) throw new VBRuntimeError(VBRuntimeError.SUBSCRIPT_OUT_OF_RANGE,
            "Subscript out of range: bounds " + lowerBound + " To " + upperBound);
        long total = count;
        for (int d = 0; d < lowers.length; d++) total *= Math.max(0, (long) uppers[d] - lowers[d] + 1);
        if (total > MAX_ELEMENTS) throw new VBRuntimeError(VBRuntimeError.OUT_OF_MEMORY, "Out of memory: " + total + " elements");
        if (lowers.length > 1) {
            for (Object sub : items) ((VBArray) sub).addDimension(lowerBound, upperBound, preserve);
        } else {
            leafToObjects();
            for (int i = 0; i < items.length; i++) {
                VBArray sub = preserve && items[i] instanceof VBArray && items[i].getClass() == getClass()
                    ? (VBArray) items[i] : newSubArray();
                sub.setBound(lowerBound, upperBound, preserve && sub == items[i]);
                items[i] = sub;
            }
        }
        lowers = append(lowers, lowerBound);
        uppers = append(uppers, upperBound);
    }

    /**
     * Sets the bounds of every dimension of an array at once (Dim and ReDim of more than one dimension):
     * bounds holds the lower and the upper bound of each dimension in the order the program wrote them.
     * The element count of all dimensions together is checked before anything is allocated: an array that
     * cannot be held is error 7 and a bound below its lower bound error 9, and the array stays as it was.
     */
    public static void setBounds(IVBArray array, int[] bounds, boolean preserve) {
        int dims = bounds.length / 2;
        // The dimensions are set from the last one written to the first, each holding the ones set
        // before it: the same counts are checked here, in the same order, before any is set.
        long total = 1;
        for (int d = dims - 1; d >= 0; d--) {
            int lower = bounds[2 * d];
            int upper = bounds[2 * d + 1];
            long count = (long) upper - lower + 1;
            if (count < 0) throw new VBRuntimeError(VBRuntimeError.SUBSCRIPT_OUT_OF_RANGE,
                "Subscript out of range: bounds " + lower + " To " + upper);
            total *= count;
            if (total > MAX_ELEMENTS) throw new VBRuntimeError(VBRuntimeError.OUT_OF_MEMORY,
                "Out of memory: " + describeCount(bounds) + " elements");
        }
        if (dims == 0) return;
        if (preserve && array instanceof VBArray) ((VBArray) array).keepsDimensions(dims);
        if (preserve && array instanceof VBArray && ((VBArray) array).holdsInnerBounds(bounds)) {
            ((VBArray) array).resizeTop(bounds);
            return;
        }
        // A new array of several dimensions is made aside and then taken over: when the memory runs out
        // while its levels are made, nothing of it stays reachable and the array is as it was.
        IVBArray made = !preserve && dims > 1 && array instanceof VBArray ? ((VBArray) array).newSubArray() : array;
        if (made instanceof VBArray) ((VBArray) made).setTop(bounds[2 * dims - 2], bounds[2 * dims - 1], preserve);
        else made.setBound(bounds[2 * dims - 2], bounds[2 * dims - 1], preserve);
        for (int d = dims - 2; d >= 0; d--) made.addDimension(bounds[2 * d], bounds[2 * d + 1], preserve);
        if (made != array) ((VBArray) array).takeOver((VBArray) made);
    }

    // Whether the array has the bounds' dimensions, each but the last one written with the same bounds: a
    // Preserve that changes only the last one, the top level.
    private boolean holdsInnerBounds(int[] bounds) {
        int dims = bounds.length / 2;
        if (dims < 2 || lowers.length != dims) return false;
        for (int d = 0; d < dims - 1; d++) {
            if (getLBound(d + 1) != bounds[2 * d] || getUBound(d + 1) != bounds[2 * d + 1]) return false;
        }
        return true;
    }

    // Gives the top level the last bounds, keeping the sub-arrays of the indexes it keeps and making new
    // ones for the rest. The new level is made aside and only then kept: when the memory runs out while
    // its sub-arrays are made, the array is as it was and nothing made is reachable.
    private void resizeTop(int[] bounds) {
        int dims = bounds.length / 2;
        int lower = bounds[2 * dims - 2];
        int count = bounds[2 * dims - 1] - lower + 1;
        int[] inner = Arrays.copyOf(bounds, bounds.length - 2);
        Object[] made = new Object[count];
        for (int i = 0; i < count; i++) {
            if (i < this.count) {
                made[i] = items[i];
            } else {
                VBArray sub = newSubArray();
                setBounds(sub, inner, false);
                made[i] = sub;
            }
        }
        items = made;
        this.count = count;
        lowers = lowers.clone();
        uppers = uppers.clone();
        lowers[0] = lower;
        uppers[0] = bounds[2 * dims - 1];
    }

    // Takes the levels of an array of the same class made aside, with several dimensions.
    private void takeOver(VBArray made) {
        erase();
        items = made.items;
        count = made.count;
        lowers = made.lowers;
        uppers = made.uppers;
    }

    /**
     * A bound of Dim or ReDim that generated code has as a Long (or any wider number): the bounds of an
     * array are 32-bit, so one beyond that range is error 6, never a bound cut to fit.
     */
    public static int bound(long value) {
        if (value < Integer.MIN_VALUE || value > Integer.MAX_VALUE) throw new VBRuntimeError(VBRuntimeError.OVERFLOW,
            "Overflow: the array bound " + value + " is outside " + Integer.MIN_VALUE + " To " + Integer.MAX_VALUE);
        return (int) value;
    }

    /**
     * A subscript that generated code has as a Long (or any wider number): one beyond the 32-bit range lies
     * outside every array, error 9 with the number written, never an index cut to fit.
     */
    public static int subscript(long value) {
        // One comparison, and the error built elsewhere: small enough that every call is compiled inline.
        int i = (int) value;
        if (i != value) throw subscriptBeyond(value);
        return i;
    }

    /**
     * A subscript held by a Variant local that generated code keeps as a bare number: the index that Variant
     * gives (a whole number as it is, any other rounded half to even), checked as above, with nothing made
     * on the way.
     */
    public static int subscript(double value) {
        int i = (int) value;
        if (i == value) return i;
        double r = Math.rint(value);
        // NaN and numbers beyond the Long range are no index at all: Overflow, as the Variant answers them.
        if (Double.isNaN(r) || r < -9.223372036854775808E18 || r >= 9.223372036854775808E18) {
            throw VBRuntimeError.overflow(Double.valueOf(value));
        }
        return subscript((long) r);
    }

    private static VBRuntimeError subscriptBeyond(long value) {
        return new VBRuntimeError(VBRuntimeError.SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range: " + value);
    }

    /** The element count of the bounds as a product of the counts per dimension (11 * 11 * 11). */
    private static String describeCount(int[] bounds) {
        StringBuilder b = new StringBuilder();
        for (int d = 0; d + 1 < bounds.length; d += 2) {
            if (d > 0) b.append(" * ");
            b.append((long) bounds[d + 1] - bounds[d] + 1);
        }
        return b.toString();
    }

    public void redim(int[] upperBounds, boolean preserve) {
        if (upperBounds == null || upperBounds.length == 0) {
            erase();
            return;
        }
        setBound(0, upperBounds[upperBounds.length - 1], preserve);
        for (int d = upperBounds.length - 2; d >= 0; d--) addDimension(0, upperBounds[d], preserve);
    }

    public void erase() {
        // Takes no memory: a handler that lets an array go when the memory has run out can do so.
        items = NO_ITEMS;
        count = 0;
        lowers = EMPTY_LOWERS;
        uppers = EMPTY_UPPERS;
    }

    /**
     * Erase of an array declared with its bounds: the bounds stay and every element takes the empty value
     * of the element type again (0, "", Empty, Nothing).
     */
    public static void clear(IVBArray array) {
        if (array instanceof VBArray) ((VBArray) array).clearElements();
    }

    private void clearElements() {
        for (int i = 0; i < count; i++) {
            if (lowers.length > 1) ((VBArray) element(i)).clearElements();
            else putElement(i, newElement());
        }
    }

    public void fillEmpty(Object prototype) {
        for (int i = 0; i < count; i++) {
            Object v = element(i);
            if (lowers.length > 1 && v instanceof VBArray) {
                ((VBArray) v).fillEmpty(prototype);
            } else if (v == null) {
                putElement(i, prototype instanceof VBTypeClass ? ((VBTypeClass) prototype).clone() : prototype);
            }
        }
    }

    public int getLBound(int dimension) { return lowers[level(dimension)]; }

    public int getUBound(int dimension) { return uppers[level(dimension)]; }

    public int getDimensions() { return lowers.length; }

    /** The number of elements of the top level. */
    public int length() { return count; }

    private int level(int dimension) {
        if (dimension < 1 || dimension > lowers.length) {
            throw new VBRuntimeError(VBRuntimeError.SUBSCRIPT_OUT_OF_RANGE,
                "Subscript out of range: dimension " + dimension + " of " + lowers.length);
        }
        return lowers.length - dimension;
    }

    private static int[] append(int[] a, int v) {
        int[] r = Arrays.copyOf(a, a.length + 1);
        r[a.length] = v;
        return r;
    }

    // --- elements ----------------------------------------------------------------------------------

    /** Makes this level hold count elements, keeping the first ones when preserve is set. */
    protected void allocate(int count, boolean preserve) {
        // Filled before it is kept: when the memory runs out on the way, the half-made array is garbage
        // by the time a handler runs, and the array is as it was.
        Object[] made = new Object[count];
        for (int i = 0; i < made.length; i++) made[i] = preserve && i < items.length ? items[i] : newElement();
        items = made;
        this.count = count;
    }

    /** Moves the values of this level into items (before they are replaced by sub-arrays). */
    protected void leafToObjects() {}

    /** The element at a zero-based position of this level (a sub-array or a value). */
    protected Object element(int i) { return items[i]; }

    /** Stores a value already in this array's element type at a zero-based position of this level. */
    protected void putElement(int i, Object value) { items[i] = value; }

    /** Gives a copy the values this class keeps outside items. */
    protected void copyLeafTo(VBArray copy) {}

    /** The value a new element starts with; null reads as the default of whatever kind is asked for. */
    protected Object newElement() { return null; }

    /** The value as this array's element type stores it. */
    protected Object coerce(Object value) { return value instanceof VBVariant ? ((VBVariant) value).getValue() : value; }

    protected VBArray newSubArray() {
        try {
            return getClass().getDeclaredConstructor().newInstance();
        } catch (ReflectiveOperationException e) {
            return new VBArray();
        }
    }

    protected int check(int index) {
        long i = (long) index - lowers[0];
        if (i < 0 || i >= count) {
            throw new VBRuntimeError(VBRuntimeError.SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range: " + index
                + (count == 0 ? " (the array is empty)" : " (bounds " + lowers[0] + " To " + uppers[0] + ")"));
        }
        return (int) i;
    }

    private Object leaf(int index) {
        Object v = element(check(index));
        if (lowers.length > 1) {
            throw new VBRuntimeError(VBRuntimeError.SUBSCRIPT_OUT_OF_RANGE,
                "Subscript out of range: the array has " + lowers.length + " dimensions");
        }
        return v;
    }

    private void store(int index, Object value) {
        int i = check(index);
        if (lowers.length > 1) {
            throw new VBRuntimeError(VBRuntimeError.SUBSCRIPT_OUT_OF_RANGE,
                "Subscript out of range: the array has " + lowers.length + " dimensions");
        }
        putElement(i, coerce(value));
    }

    public Object getFromDimension(int index) {
        int i = check(index);
        if (lowers.length == 1) {
            throw new VBRuntimeError(VBRuntimeError.SUBSCRIPT_OUT_OF_RANGE, "Subscript out of range: more indexes than dimensions");
        }
        return items[i];
    }

    public Object getValue(int index) { return element(check(index)); }

    public void setValue(int index, Object value) { store(index, value); }

    public void setValueInt(int index, int value) { store(index, Integer.valueOf(value)); }

    public void setValueLng(int index, long value) { store(index, Long.valueOf(value)); }

    public void setValueDbl(int index, double value) { store(index, Double.valueOf(value)); }

    /** A Currency element given its value times 10,000. */
    public void setValueCur(int index, long value) { store(index, VBCurrency.of(value)); }

    public void setValueStr(int index, String value) { store(index, value == null ? "" : value); }

    public void setValueObj(int index, Object value) { store(index, value); }

    public void setValueVar(int index, VBVariant value) { store(index, value == null ? new VBVariant() : value); }

    public int valueOfInt(int index) { return Values.toInt(leaf(index)); }

    public long valueOfLng(int index) { return Values.toLong(leaf(index)); }

    public double valueOfDbl(int index) { return Values.toDouble(leaf(index)); }

    /** An element as a Currency, its value times 10,000. */
    public long valueOfCur(int index) { return Conversion.curOf(leaf(index)); }

    public String valueOfStr(int index) { return Values.toStr(leaf(index)); }

    public Object valueOfObj(int index) { return Values.plain(leaf(index)); }

    public VBVariant valueOfVar(int index) {
        Object v = leaf(index);
        return v instanceof VBVariant ? (VBVariant) v : new VBVariant(v);
    }

    // --- whole-array conversions -------------------------------------------------------------------

    /** Every value of the array, lowest level first (the first dimension varies fastest). */
    public Iterator<Object> iterator() {
        final List<Object> values = new ArrayList<Object>();
        collect(values);
        return new Iterator<Object>() {
            private int next;
            public boolean hasNext() { return next < values.size(); }
            public Object next() {
                if (next >= values.size()) throw new NoSuchElementException();
                return values.get(next++);
            }
            public void remove() { throw new UnsupportedOperationException(); }
        };
    }

    /** The first elements (at most limit), in the order For Each gives them; true when more follow. */
    boolean firstElements(List<Object> into, int limit) {
        for (int i = 0; i < count; i++) {
            if (into.size() >= limit) return true;
            Object v = element(i);
            if (lowers.length > 1) {
                if (((VBArray) v).firstElements(into, limit)) return true;
            } else {
                into.add(v);
            }
        }
        return false;
    }

    /** The array as the debugger shows it: its element kind, its bounds and its first elements. */
    public String toDebugString() { return Values.debugText(this); }

    private void collect(List<Object> into) {
        for (int i = 0; i < count; i++) {
            Object v = element(i);
            if (lowers.length > 1) ((VBArray) v).collect(into);
            else into.add(v);
        }
    }

    /** A copy whose sub-arrays, records and Variants are copies too (records are copied on assignment). */
    public VBArray copy() {
        VBArray c = newSubArray();
        c.lowers = lowers.clone();
        c.uppers = uppers.clone();
        c.items = items.clone();
        c.count = count;
        copyLeafTo(c);
        for (int i = 0; i < c.items.length; i++) {
            Object v = c.items[i];
            if (lowers.length > 1 && v instanceof VBArray) c.items[i] = ((VBArray) v).copy();
            else if (v instanceof VBTypeClass) c.items[i] = ((VBTypeClass) v).clone();
            else if (v instanceof VBVariant) c.items[i] = new VBVariant(v);
        }
        return c;
    }

    /** A Byte array of one dimension as its text (its bytes read as UTF-8); any other array describes itself. */
    public String toString() {
        if (this instanceof VBArrayByte && getDimensions() == 1) return Strings.ArrayToString(byteArray());
        StringBuilder b = new StringBuilder("(");
        for (int d = 1; d <= getDimensions(); d++) {
            if (d > 1) b.append(", ");
            b.append(getLBound(d)).append(" To ").append(getUBound(d));
        }
        return getClass().getSimpleName() + b.append(')');
    }

    private Object[] oneDimensional() {
        if (lowers.length > 1) {
            StringBuilder bounds = new StringBuilder();
            for (int d = 1; d <= getDimensions(); d++) {
                if (d > 1) bounds.append(", ");
                bounds.append(getLBound(d)).append(" To ").append(getUBound(d));
            }
            String type = Conversion.TypeName(this);
            throw new VBRuntimeError(VBRuntimeError.TYPE_MISMATCH, "Type mismatch: the array " + type.substring(0, type.length() - 1)
                + bounds + ") has " + lowers.length + " dimensions; a Java method takes an array of one");
        }
        Object[] r = new Object[count];
        for (int i = 0; i < count; i++) r[i] = element(i);
        return r;
    }

    public byte[] byteArray() {
        Object[] v = oneDimensional();
        byte[] r = new byte[v.length];
        for (int i = 0; i < v.length; i++) r[i] = (byte) Values.toLong(v[i]);
        return r;
    }

    public int[] intArray() {
        Object[] v = oneDimensional();
        int[] r = new int[v.length];
        for (int i = 0; i < v.length; i++) r[i] = Values.toInt(v[i]);
        return r;
    }

    public boolean[] boolArray() {
        Object[] v = oneDimensional();
        boolean[] r = new boolean[v.length];
        for (int i = 0; i < v.length; i++) r[i] = Values.toBool(v[i]);
        return r;
    }

    public float[] floatArray() {
        Object[] v = oneDimensional();
        float[] r = new float[v.length];
        for (int i = 0; i < v.length; i++) r[i] = Conversion.single(Values.toDouble(v[i]));
        return r;
    }

    public double[] doubleArray() {
        Object[] v = oneDimensional();
        double[] r = new double[v.length];
        for (int i = 0; i < v.length; i++) r[i] = Values.toDouble(v[i]);
        return r;
    }

    public String[] stringArray() {
        Object[] v = oneDimensional();
        String[] r = new String[v.length];
        for (int i = 0; i < v.length; i++) r[i] = Values.toStr(v[i]);
        return r;
    }

    public Object[] objectArray() {
        Object[] v = oneDimensional();
        Object[] r = new Object[v.length];
        for (int i = 0; i < v.length; i++) r[i] = Values.plain(v[i]);
        return r;
    }
}
