// The native methods of com.tql.vcx.Native, in the order JNI_OnLoad registers them.
#pragma once

#include <jni.h>

// Needs width x height gray bytes and three times as many colour bytes, and may leave both flipped
// in the caller's arrays. Returns the engine's result when it is 0 or more, otherwise -1.
jint KRD_Recognize(JNIEnv* env, jclass, jbyteArray gray, jbyteArray color, jint width, jint height, jintArray unused);
jint KRD_InitEngine(JNIEnv* env, jclass);
jint KRD_CloseEngine(JNIEnv* env, jclass);
jint KRD_LoadTemplateData(JNIEnv* env, jclass, jbyteArray data, jint size);
jint KRD_get_lineNum(JNIEnv* env, jclass);
jint KRD_get_itemType(JNIEnv* env, jclass, jint index);
jstring KRD_get_itemText2(JNIEnv* env, jclass, jint index);
// Bits 0 to 3 stand for left, top, right and bottom; three sides found count as four, giving 15.
jint KRD_DetectEdge(JNIEnv* env, jclass, jbyteArray frame);
jint KRD_get_imageRoiWidth(JNIEnv* env, jclass);
jint KRD_get_imageRoiHeight(JNIEnv* env, jclass);
jint KRD_get_roiX(JNIEnv* env, jclass);
jint KRD_get_roiY(JNIEnv* env, jclass);
jint KRD_get_roiEndX(JNIEnv* env, jclass);
jint KRD_get_roiEndY(JNIEnv* env, jclass);
jint KRD_get_flgROI(JNIEnv* env, jclass);
jbyteArray KRD_get_ColorImageData(JNIEnv* env, jclass);
jintArray KRD_get_itemPos(JNIEnv* env, jclass, jint index);
