import com.quorin.lexamor.qhwr.b2c.kor.QHWR;
import java.util.Arrays;

/**
 * Every native that writes into the caller's arrays, called while another
 * thread holds the engine: each answers QHWR_BUSY and leaves the arrays as
 * they were. Once the engine is free the same calls write their answers.
 */
public class QHWRBusyTest extends Checks {
    static final int BUSY = 12;

    static char[] filled(int length) {
        char[] a = new char[length];
        Arrays.fill(a, 'x');
        return a;
    }

    static void whileHeld(QHWR q, int[] cands) {
        int[] count = {-7};
        expect("GetInkCount busy", q.GetInkCount(count), BUSY);
        expect("GetInkCount busy keeps the count", count[0], -7);

        int[] x = {-7}, y = {-8};
        expect("GetInkPoint busy", q.GetInkPoint(x, y, 0), BUSY);
        expect("GetInkPoint busy keeps the point", x[0] * 1000L + y[0], -7008);

        byte[] state = {9, 9, 9, 9};
        expect("GetParam 27 busy", q.GetParam(27, state), BUSY);
        expect("GetParam 27 busy keeps the bytes", Arrays.equals(state, new byte[] {9, 9, 9, 9}) ? 1 : 0, 1);

        int[] size = {-7};
        expect("QHWRGetUserModelSize busy", q.QHWRGetUserModelSize(size), BUSY);
        expect("QHWRGetUserModelSize busy keeps the size", size[0], -7);
        expect("QHWRGetUserModelInkPointSize busy", q.QHWRGetUserModelInkPointSize(0x41, size), BUSY);
        expect("QHWRGetUserModelInkPointSize busy keeps the size", size[0], -7);
        char[] code = {'x'};
        int[] points = {-7, -7};
        expect("QHWRGetUserModelInkBuff busy", q.QHWRGetUserModelInkBuff(2, 0x41, code, points), BUSY);
        expect("QHWRGetUserModelInkBuff busy keeps the arrays", code[0] == 'x' && points[0] == -7 && points[1] == -7 ? 1 : 0, 1);

        expect("SaveUADB busy", q.SaveUADB(null, size), BUSY);
        expect("SaveUserDict busy", q.SaveUserDict(null, size), BUSY);
        expect("QHWRStoreUserModel busy", q.QHWRStoreUserModel(null, size), BUSY);
        expect("the store calls keep the size", size[0], -7);

        char[] revision = filled(50);
        expect("GetRevision busy", q.GetRevision(revision), BUSY);
        expect("GetRevision busy keeps the text", Arrays.equals(revision, filled(50)) ? 1 : 0, 1);

        char[] out = filled(10);
        expect("Recognize busy", q.Recognize(out), BUSY);
        expect("Recognize busy keeps the result", Arrays.equals(out, filled(10)) ? 1 : 0, 1);
        expect("Recognize busy keeps the count", cands[0], 5);
    }

    public static void main(String[] args) throws InterruptedException {
        QHWR q = new QHWR();
        expect("Create", q.Create(), 0);
        q.AddPoint(10, 10);
        q.AddPoint(20, 40);
        q.EndStroke();
        int[] cands = {5};
        expect("SetAttribute", q.SetAttribute(0, new int[][] {{0, 0xC}}, 1, cands), 0);
        expect("SetParam 27", q.SetParam(27, new byte[] {5, 1, 0, 0}), 0);

        int[] held = {-1};
        Thread holder = new Thread(() -> held[0] = QHWRHold.hold());
        holder.start();
        QHWRHold.awaitHeld();
        try {
            whileHeld(q, cands);
        } finally {
            QHWRHold.release();
            holder.join();
        }
        expect("the holding call", held[0], 0);

        int[] count = {-7};
        expect("GetInkCount once free", q.GetInkCount(count), 0);
        expect("ink count", count[0], 3);
        int[] x = {-7}, y = {-8};
        expect("GetInkPoint once free", q.GetInkPoint(x, y, 1), 0);
        expect("point 1", x[0] * 1000L + y[0], 20 * 1000L + 40);
        byte[] state = new byte[4];
        expect("GetParam 27 once free", q.GetParam(27, state), 0);
        expect("GetParam 27 value", (state[0] & 0xFF) | (state[1] & 0xFF) << 8, 0x105);
        int[] size = {-7};
        expect("QHWRGetUserModelSize once free", q.QHWRGetUserModelSize(size), 0);
        expect("user model size", size[0], 0);
        char[] out = filled(10);
        expect("Recognize once free", q.Recognize(out), 0);
        expect("a letter first", Character.isLetter(out[0]) ? 1 : 0, 1);
        expect("Create brings the bridge's log back", q.Create(), 0);
        expect("Close", q.Close(), 0);

        finish("QHWRBusyTest");
    }
}
