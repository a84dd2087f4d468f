package seed;

import java.util.ArrayList;
import java.util.List;

// Class-file seeds: generics, inner classes, constants of every pool type, exceptions, interfaces.
public class Sample<T extends Comparable<T>> extends ArrayList<T> implements Runnable, Cloneable {
    public static final long BIG = 1L << 40;
    public static final double PI = 3.14159;
    public static final float F = 2.5f;
    public static final String TEXT = "seed\u00e9\u4e2d";
    protected int[][] grid = new int[3][4];
    private transient volatile Object lock = new Object();

    public interface Listener { void changed(int value) throws Exception; }
    public enum Mode { ON, OFF }

    public Sample() { super(); }

    public synchronized <U> List<U> map(java.util.function.Function<T, U> f) {
        List<U> out = new ArrayList<>();
        for (T t : this) out.add(f.apply(t));
        return out;
    }

    @Override public void run() {
        try {
            grid[1][2] = (int) (BIG % 7);
        } catch (RuntimeException e) {
            throw new IllegalStateException(e);
        } finally {
            lock = null;
        }
        Runnable r = () -> grid[0][0]++;
        r.run();
    }

    public static native void nativeOne(long a, double b, boolean c, char d, short e, byte f);
    public abstract static class Base { abstract String name(); }
}
