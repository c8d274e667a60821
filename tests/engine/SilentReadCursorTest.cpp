#include "engine/NimbraEngine.h"
#include "engine/ResampleRing.h"
#include "engine/SilentReadCursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{

using nimbra::NimbraEngine;
using nimbra::ResampleRing;
using nimbra::SilentReadCursor;

// The cursor stands in for the converter while the voice is silent, so it
// must call for blocks on exactly the host samples on which the converter
// would have, and hold exactly its fill and read phase: the silent control
// blocks then fall where rendered ones would have, bit for bit. Compared
// with a real ring fed and read as the engine does, at host rates whose
// step is a simple fraction (48 kHz: 125/153, so the read phase lands on
// whole numbers) and at others, down to rates where the converter needs more
// than the 72 samples the engine keeps.
TEST (SilentReadCursor, CallsForBlocksWhereTheConverterWouldAndKeepsItsPhase)
{
    for (const double rate : { 48000.0, 44100.0, 96000.0, 22050.0, 8000.0, 3000.0 })
    {
        SCOPED_TRACE (rate);
        const double step = NimbraEngine::internalRate / rate;
        auto ring = std::make_unique<ResampleRing>();
        ring->reset (step);
        SilentReadCursor cursor;
        cursor.start (ring->getFill(), ring->getReadPhase());

        int blocks = 0;
        for (int sample = 0; sample < 100000; ++sample)
        {
            for (int k = 0; k < NimbraEngine::maxBlocksPerSample; ++k)
            {
                const bool ringWants = ring->getFill() < std::max (NimbraEngine::minimumBuffered, ring->samplesNeeded());
                ASSERT_EQ (cursor.blockDue (NimbraEngine::minimumBuffered), ringWants) << "sample " << sample;
                if (! ringWants)
                    break;
                ring->pushZeros (NimbraEngine::internalBlockSize);
                cursor.addBlock (NimbraEngine::internalBlockSize);
                ++blocks;
            }

            if (ring->getFill() >= ring->samplesNeeded() && ring->consumeWholeSamples())
                ring->advancePhase();
            cursor.consumeHostSample (step);

            ASSERT_EQ (cursor.getAhead(), ring->getFill()) << "sample " << sample;
            ASSERT_EQ (cursor.getReadPhase(), ring->getReadPhase()) << "sample " << sample;
        }
        // About one block per 40 internal samples.
        EXPECT_NEAR (blocks, 100000 * step / NimbraEngine::internalBlockSize, 4.0);
    }
}

} // namespace
