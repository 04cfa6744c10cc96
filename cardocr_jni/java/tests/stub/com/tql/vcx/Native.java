package com.tql.vcx;

/** An application class of the right name that declares none of the natives. */
public final class Native {
    private Native() {}
}
