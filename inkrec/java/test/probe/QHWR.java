package probe;

/** A handwriting class of another package: the library loads, but no native is bound to this class. */
public class QHWR {
    static {
        System.loadLibrary("inkrec");
    }

    public native int Create();

    public static void main(String[] args) {
        try {
            new QHWR().Create();
        } catch (UnsatisfiedLinkError unbound) {
            System.out.println("not bound: " + unbound.getMessage());
            return;
        }
        System.out.println("a native was bound");
        System.exit(1);
    }
}
