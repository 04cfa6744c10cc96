/**
 * The checks of the QHWR test programs: a failed check is printed and
 * counted, and finish() ends the program by the count.
 */
class Checks {
    static int failures = 0;

    static void expect(String what, long actual, long expected) {
        if (actual != expected) {
            failures++;
            System.out.printf("FAIL %s: got 0x%x, want 0x%x%n", what, actual, expected);
        }
    }

    static void finish(String program) {
        if (failures > 0) {
            System.out.println(failures + " checks failed");
            System.exit(1);
        }
        System.out.println(program + ": all checks passed");
    }
}
