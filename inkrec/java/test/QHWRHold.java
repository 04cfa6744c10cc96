/** Holds the engine from one thread until released (a test seam, libqhwr_hold). */
public class QHWRHold {
    static {
        System.loadLibrary("qhwr_hold");
    }

    /** Runs a reading call whose log callback waits for release; returns its code. */
    public static native int hold();
    /** Returns once hold() is inside the engine. */
    public static native void awaitHeld();
    public static native void release();
}
