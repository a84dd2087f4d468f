package VBA;

/** What every runtime array offers: element access by dimension, bounds, ReDim and Erase. */
public interface IVBArray {
    /** The sub-array (or, in the last dimension, the element) at index of the first dimension. */
    Object getFromDimension(int index);
    int getLBound(int dimension);
    int getUBound(int dimension);
    int getDimensions();
    /** Gives the array new upper bounds (one per dimension), keeping the elements when preserve is set. */
    void redim(int[] upperBounds, boolean preserve);
    void erase();
}
