package probe;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;

/**
 * Loads libKRDjni from a class of another package, without the application class or with one that lacks
 * natives: the bridge must refuse to load, say why, and leave none of the class's natives bound.
 */
public final class LoadProbe {
    public static void main(String[] args) throws Exception {
        try {
            System.loadLibrary("KRDjni");
        } catch (UnsatisfiedLinkError refused) {
            System.out.println("library refused: " + refused.getMessage());
            System.out.println("cause: " + refused.getCause());
            callEveryNative();
            return;
        }
        System.out.println("library loaded");
        System.exit(1);
    }

    /** Calls each native the application class declares, with zero and null arguments. */
    private static void callEveryNative() throws Exception {
        Class<?> type;
        try {
            type = Class.forName("com.tql.vcx.Native");
        } catch (ClassNotFoundException absent) {
            return;
        }
        for (Method method : type.getDeclaredMethods()) {
            if (!Modifier.isNative(method.getModifiers()))
                continue;
            Object[] arguments = new Object[method.getParameterCount()];
            Class<?>[] parameters = method.getParameterTypes();
            for (int i = 0; i < arguments.length; i++)
                arguments[i] = parameters[i] == int.class ? (Object) 0 : null;
            try {
                System.out.println("native " + method.getName() + " answers " + method.invoke(null, arguments));
            } catch (InvocationTargetException thrown) {
                System.out.println("native " + method.getName() + ": " + thrown.getCause());
            }
        }
    }
}
