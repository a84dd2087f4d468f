package VBA;

/** A runtime array of Byte elements (0 to 255); as text, its bytes are read as UTF-8. */
public class VBArrayByte extends VBArray {
    public VBArrayByte() { super(); }

    public VBArrayByte(int upperBound) { super(upperBound); }

    public VBArrayByte(int[] upperBounds) { super(upperBounds); }

    protected Object newElement() { return Integer.valueOf(0); }

    protected Object coerce(Object value) {
        long l = value instanceof Byte ? ((Byte) value) & 0xFF : Values.toLong(value);
        if (l < -128 || l > 255) throw VBRuntimeError.overflow(l);
        return Integer.valueOf((int) (l & 0xFF));
    }

    public byte getByte(int index) { return (byte) valueOfInt(index); }

    public void setByte(int index, byte value) { setValueObj(index, Byte.valueOf(value)); }

    public String toString() {
        if (getDimensions() > 1) return super.toString();
        return Strings.ArrayToString(byteArray());
    }
}
