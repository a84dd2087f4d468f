package VBA;

/**
 * What every runtime array offers to generated code. An array of n dimensions is a tree: the top level
 * holds the last dimension, each level below it the dimension before, the leaves hold the elements. So
 * a(i, j) is read as getFromDimension(j) and then valueOfXxx(i) on the sub-array, and the bounds are set
 * with setBound for the last dimension followed by addDimension for each earlier one.
 */
public interface IVBArray {
    /** The sub-array at an index of this level (the array's last remaining dimension). */
    Object getFromDimension(int index);

    /** Bounds of a dimension numbered from 1 in the order the program wrote them. */
    int getLBound(int dimension);
    int getUBound(int dimension);
    int getDimensions();

    /** Makes the array one-dimensional with these bounds; keeps the elements by position when preserve is set. */
    void setBound(int lowerBound, int upperBound, boolean preserve);

    /** Adds a dimension below the existing ones (the one written before them). */
    void addDimension(int lowerBound, int upperBound, boolean preserve);

    /** Gives the array new upper bounds (one per dimension, lower bounds 0), keeping the elements when preserve is set. */
    void redim(int[] upperBounds, boolean preserve);

    /** Empties the array: no elements, upper bound -1. */
    void erase();

    /** Gives every element that is still Nothing its own copy of a record (arrays of Type records). */
    void fillEmpty(Object prototype);

    // element stores by the value's kind
    void setValueInt(int index, int value);
    void setValueLng(int index, long value);
    void setValueDbl(int index, double value);
    void setValueCur(int index, long value);
    void setValueStr(int index, String value);
    void setValueObj(int index, Object value);
    void setValueVar(int index, VBVariant value);

    // element loads by the kind the caller wants
    int valueOfInt(int index);
    long valueOfLng(int index);
    double valueOfDbl(int index);
    long valueOfCur(int index);
    String valueOfStr(int index);
    Object valueOfObj(int index);
    VBVariant valueOfVar(int index);

    /** A Byte array as text; any other array describes itself. */
    String toString();

    // one-dimensional arrays as host (JVM) arrays
    byte[] byteArray();
    int[] intArray();
    boolean[] boolArray();
    float[] floatArray();
    double[] doubleArray();
    String[] stringArray();
    Object[] objectArray();
}
