package VBA;

/** The arguments given for a ParamArray parameter. */
public class VBParamArray extends VBArrayVariant {
    public VBParamArray() { super(); }

    public VBParamArray(int upperBound) { super(upperBound); }
}
