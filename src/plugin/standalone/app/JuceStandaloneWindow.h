#pragma once

// JUCE's own standalone window and plug-in holder (the audio and MIDI
// devices, the settings and the state files), which the app builds on.
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
