import com.tql.vcx.Native;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * Reads one 1600 x 1200 card picture (binary PPM) through libKRDjni and prints its fields.
 * usage: java -Djava.library.path=DIR -cp krdjni_example.jar ReadCard CARD.ppm ClassifierCard.dat
 */
public class ReadCard {
    static final String[] FIELDS = {"name", "given name", "family name", "telephone", "home telephone", "fax",
                                    "mobile", "e-mail", "web", "title", "company", "address", "postcode",
                                    "other", "QQ id", "MSN id"};

    public static void main(String[] args) throws Exception {
        if (args.length != 2) {
            System.err.println("usage: ReadCard CARD.ppm ClassifierCard.dat");
            System.exit(2);
        }
        byte[] data = Files.readAllBytes(Path.of(args[1]));
        check("KRD_LoadTemplateData", Native.KRD_LoadTemplateData(data, data.length));
        check("KRD_InitEngine", Native.KRD_InitEngine());

        // The PPM header: "P6", width, height, 255, one blank, then RGB pixels.
        byte[] file = Files.readAllBytes(Path.of(args[0]));
        int[] header = new int[3];
        int pos = 2;
        for (int i = 0; i < 3; i++) {
            while (Character.isWhitespace(file[pos])) pos++;
            while (!Character.isWhitespace(file[pos])) header[i] = header[i] * 10 + (file[pos++] - '0');
        }
        pos++;
        int width = header[0], height = header[1], pixels = width * height;
        byte[] color = java.util.Arrays.copyOfRange(file, pos, pos + 3 * pixels);
        byte[] gray = new byte[pixels];
        for (int i = 0; i < pixels; i++)
            gray[i] = (byte) ((299 * (color[3 * i] & 0xff) + 587 * (color[3 * i + 1] & 0xff)
                               + 114 * (color[3 * i + 2] & 0xff) + 500) / 1000);

        // The bridge flips both arrays for the engine and hands them back flipped.
        int r = Native.KRD_Recognize(gray, color, width, height, null);
        System.out.println("KRD_Recognize: " + r);
        for (int i = 0; r == 1 && i < Native.KRD_get_lineNum(); i++) {
            int type = Native.KRD_get_itemType(i);
            String field = type >= 0 && type < FIELDS.length ? FIELDS[type] : "type " + type;
            System.out.println("  " + field + ": " + Native.KRD_get_itemText2(i));
        }
        Native.KRD_CloseEngine();
        System.exit(r == 1 ? 0 : 1);
    }

    static void check(String call, int code) {
        if (code != 0) {
            System.err.println(call + " failed: " + code);
            System.exit(1);
        }
    }
}
