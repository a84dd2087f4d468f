package VBA;

/** The arguments given for a ParamArray parameter or a late-bound call: Variants from index 0. */
public class VBParamArray extends VBArrayVariant {
    public VBParamArray() { super(); }

    protected VBArray newSubArray() { return new VBParamArray(); }

    /** Made through VBArray.createParamArray; not public, so that no number is ever boxed into an argument list. */
    VBParamArray(int upperBound) { super(upperBound); }

    // The arguments' types in the language, a letter each, as a late-bound call's code writes them
    // (LateArguments); null where the arguments are Variants.
    private String kinds;

    /** The array with the types of its arguments noted, as a late-bound call hands them over. */
    public VBParamArray withKinds(String kinds) {
        this.kinds = kinds;
        return this;
    }

    String kinds() { return kinds; }

    /** The arguments as plain values (a Variant's content, not the Variant). */
    public Object[] values() {
        Object[] r = new Object[length()];
        for (int i = 0; i < r.length; i++) r[i] = valueOfVar(i).getValue();
        return r;
    }
}
