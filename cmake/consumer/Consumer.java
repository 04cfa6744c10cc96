// A Java caller of the installed package: compiled against its jar and run on
// its libraries, it reaches both bridges and prints what each answered.
import com.quorin.lexamor.qhwr.b2c.kor.QHWR;
import com.tql.vcx.Native;

public final class Consumer {
    public static void main(String[] args) {
        QHWR engine = new QHWR();
        char[] revision = new char[50];
        int created = engine.Create();
        int read = engine.GetRevision(revision);
        int closed = engine.Close();
        if (created != 0 || read != 0 || closed != 0) {
            System.out.println("QHWR: Create " + created + ", GetRevision " + read + ", Close " + closed);
            System.exit(1);
        }
        int edges = Native.KRD_DetectEdge(new byte[320 * 240]);
        System.out.println(new String(revision).trim() + ", edges " + edges);
    }
}
