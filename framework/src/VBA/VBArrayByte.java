package VBA;

/** A runtime array of Byte elements. */
public class VBArrayByte extends VBArray {
    public VBArrayByte() { super(); }

    public VBArrayByte(int upperBound) { super(upperBound); }

    public VBArrayByte(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return Byte.valueOf((byte) 0); }

    public byte getByte(int index) { return (Byte) items[check(index)]; }

    public void setByte(int index, byte value) { items[check(index)] = value; }
}
