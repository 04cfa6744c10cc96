/** Loads libKRDjni outside the application; the bridge must refuse to load. */
public final class LoadProbe {
    public static void main(String[] args) {
        try {
            System.loadLibrary("KRDjni");
        } catch (UnsatisfiedLinkError expected) {
            System.out.println("library refused");
            return;
        }
        System.out.println("library loaded");
        System.exit(1);
    }
}
