package probe;

/**
 * Loads libKRDjni from a class of another package, without the application class or with one that
 * declares no natives: the bridge must refuse to load and say why.
 */
public final class LoadProbe {
    public static void main(String[] args) {
        try {
            System.loadLibrary("KRDjni");
        } catch (UnsatisfiedLinkError refused) {
            System.out.println("library refused: " + refused.getMessage());
            System.out.println("cause: " + refused.getCause());
            return;
        }
        System.out.println("library loaded");
        System.exit(1);
    }
}
