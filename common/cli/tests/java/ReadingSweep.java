import java.util.List;
import java.util.function.BiPredicate;

/**
 * Fails each allocation of a reading through a bridge in turn, by the window of the preloaded
 * fail_nth_alloc on this thread, and reads again at once in the same virtual machine. A failing reading
 * answers as the reading without a failure, or as the bridge answers no memory; the next reading
 * answers as the one without a failure; no reading ends the virtual machine.
 */
final class ReadingSweep {
    interface Reading {
        /** Readies one reading, outside the window. */
        void prepare();

        /** The reading's call into the bridge, alone in the window. */
        int call();

        /** What the caller gets from the reading: its code first. */
        List<Object> answer(int code);
    }

    /** Sweeps the reading; prints one line of counts, and answers the number of wrong answers. */
    static int sweep(String what, Reading reading, BiPredicate<List<Object>, List<Object>> noMemory) {
        long[] calls = new long[1];
        List<Object> usual = read(reading, 0, calls);
        int same = 0, failed = 0, wrong = 0;
        for (long k = 1; k <= calls[0]; k++) {
            List<Object> failing = read(reading, k, null);
            List<Object> next = read(reading, 0, null);
            if (failing.equals(usual)) {
                same++;
            } else if (noMemory.test(failing, usual)) {
                failed++;
            } else {
                wrong++;
                System.err.printf("%s, allocation %d of %d failed: answered %s where %s is usual%n", what, k,
                                  calls[0], failing, usual);
            }
            if (!next.equals(usual)) {
                wrong++;
                System.err.printf("%s, the reading after allocation %d failed: answered %s where %s is usual%n",
                                  what, k, next, usual);
            }
        }
        System.out.printf("%s: answered %s; %d allocations failed in turn: %d answered as usual, %d no memory,"
                          + " %d wrong%n", what, usual.get(0), calls[0], same, failed, wrong);
        return wrong;
    }

    /** One reading with its allocation failAt failed (none for 0); calls, when given, gets the allocations made. */
    static List<Object> read(Reading reading, long failAt, long[] calls) {
        reading.prepare();
        if (!AllocationWindow.arm(failAt)) {
            System.err.println("ReadingSweep: run it with fail_nth_alloc preloaded");
            System.exit(1);
        }
        int code = reading.call();
        long n = AllocationWindow.disarm();
        if (calls != null) calls[0] = n;
        return reading.answer(code);
    }

    private ReadingSweep() {}
}
