/**
 * The window of the preloaded fail_nth_alloc on the calling thread: between arm(n) and disarm() the
 * allocation calls of this thread alone are counted, and the nth answers no memory (none for 0). The
 * virtual machine's own threads allocate all along, uncounted.
 */
final class AllocationWindow {
    static {
        System.loadLibrary("allocation_window");
    }

    /** False when fail_nth_alloc is not preloaded. */
    static native boolean arm(long n);

    /** The allocation calls counted since arm. */
    static native long disarm();

    private AllocationWindow() {}
}
