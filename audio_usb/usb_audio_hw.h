// What audio.usb.halcyon7.so exports: the module record the audio service
// loads, the PCM configuration every new stream starts from, and the pause
// used to pace writes that cannot play.
#ifndef HALCYON_AUDIO_USB_USB_AUDIO_HW_H
#define HALCYON_AUDIO_USB_USB_AUDIO_HW_H

#include <hardware/hardware.h>
#include <tinyalsa/pcm.h>

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define USB_AUDIO_EXPORT __attribute__((visibility("default")))

USB_AUDIO_EXPORT extern struct hw_module_t HMI;

// Each stream copies these and puts its own rate and channel count in.
USB_AUDIO_EXPORT extern struct pcm_config pcm_config;

// Replaces the pause (in microseconds) taken when a write cannot play;
// NULL brings back the real sleep.
USB_AUDIO_EXPORT void usb_audio_set_sleep(void (*sleep)(uint64_t usec));

#ifdef __cplusplus
}
#endif

#endif
