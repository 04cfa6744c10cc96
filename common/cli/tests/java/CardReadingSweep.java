import com.tql.vcx.Native;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Sweeps the allocations of a card's reading through the card bridge (ReadingSweep). The bridge answers
 * -1 for no memory, its getters still giving the card read before.
 * usage: CardReadingSweep ClassifierCard.dat CARD.ppm...
 */
public class CardReadingSweep implements ReadingSweep.Reading {
    final byte[] gray, color;
    byte[] grayGiven, colorGiven;

    public static void main(String[] args) throws Exception {
        byte[] data = Files.readAllBytes(Path.of(args[0]));
        if (Native.KRD_LoadTemplateData(data, data.length) != 0 || Native.KRD_InitEngine() != 0) {
            System.err.println("CardReadingSweep: the engine refused " + args[0]);
            System.exit(1);
        }
        int wrong = 0;
        for (int i = 1; i < args.length; i++) {
            wrong += ReadingSweep.sweep(args[i], new CardReadingSweep(args[i]),
                                        (failing, usual) -> (int) failing.get(0) == -1
                                                            && getters(failing).equals(getters(usual)));
        }
        Native.KRD_CloseEngine();
        System.exit(wrong == 0 ? 0 : 1);
    }

    // The PPM's pixels: the colour ones as given, the gray ones by the usual weights.
    CardReadingSweep(String card) throws Exception {
        byte[] file = Files.readAllBytes(Path.of(card));
        int[] header = new int[3];
        int pos = 2;
        for (int i = 0; i < 3; i++) {
            while (Character.isWhitespace(file[pos])) pos++;
            while (!Character.isWhitespace(file[pos])) header[i] = header[i] * 10 + (file[pos++] - '0');
        }
        pos++;
        int pixels = header[0] * header[1];
        color = Arrays.copyOfRange(file, pos, pos + 3 * pixels);
        gray = new byte[pixels];
        for (int i = 0; i < pixels; i++)
            gray[i] = (byte) ((299 * (color[3 * i] & 0xff) + 587 * (color[3 * i + 1] & 0xff)
                               + 114 * (color[3 * i + 2] & 0xff) + 500) / 1000);
    }

    // The bridge hands both pictures back flipped: each reading gets them afresh.
    public void prepare() {
        grayGiven = gray.clone();
        colorGiven = color.clone();
    }

    public int call() {
        return Native.KRD_Recognize(grayGiven, colorGiven, 1600, 1200, null);
    }

    public List<Object> answer(int code) {
        List<Object> got = new ArrayList<>(List.of(code, Native.KRD_get_imageRoiWidth(),
                                                   Native.KRD_get_imageRoiHeight(), Native.KRD_get_roiX(),
                                                   Native.KRD_get_roiY(), Native.KRD_get_roiEndX(),
                                                   Native.KRD_get_roiEndY(), Native.KRD_get_flgROI(),
                                                   Arrays.hashCode(Native.KRD_get_ColorImageData())));
        for (int i = 0; i < Native.KRD_get_lineNum(); i++) {
            got.add(Native.KRD_get_itemType(i));
            got.add(Native.KRD_get_itemText2(i));
            got.add(Arrays.toString(Native.KRD_get_itemPos(i)));
        }
        return got;
    }

    static List<Object> getters(List<Object> answer) {
        return answer.subList(1, answer.size());
    }
}
