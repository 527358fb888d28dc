/*
 * Encodes one mono buffer to a temporary file, then renames it to the target path, so a failed
 * encode or write leaves an existing target untouched. Chunks of samples enter the analysis state,
 * come out as packets and are gathered into Ogg pages for writing. After a write failure the
 * encoding still runs to its end, so one cleanup sequence serves both outcomes.
 */
#include "OggWriter.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace soundgen {

bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int sampleRate, float quality,
                    std::uint32_t streamSerial, std::string* error) {
  const std::string tmp = path + ".tmp";
  std::FILE* out = std::fopen(tmp.c_str(), "wb");
  if (!out) {
    *error = "cannot write '" + tmp + "'";
    return false;
  }
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, sampleRate, quality) != 0) {
    vorbis_info_clear(&vi);
    std::fclose(out);
    *error = "the encoder refuses " + std::to_string(sampleRate) + " Hz at quality " + std::to_string(quality);
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "velmora soundgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // Dropping the top bit keeps the serial non-negative as an int: 0x811C9DC5 becomes 0x011C9DC5.
  ogg_stream_init(&os, static_cast<int>(streamSerial & 0x7fffffff));

  bool ok = true;
  auto writePage = [&](const ogg_page& og) {
    ok = ok && std::fwrite(og.header, 1, og.header_len, out) == static_cast<std::size_t>(og.header_len);
    ok = ok && std::fwrite(og.body, 1, og.body_len, out) == static_cast<std::size_t>(og.body_len);
  };

  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  // A flush closes a page even when it is not full; Vorbis requires audio to begin on a fresh page
  // after the three headers.
  ogg_page og;
  while (ogg_stream_flush(&os, &og) != 0) writePage(og);

  auto drain = [&] {
    ogg_packet op;
    // Samples too few for a block stay in `vd` until the next call.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og) != 0) writePage(og);
      }
    }
  };

  constexpr std::size_t kChunk = 4096;
  // 10000 samples go in as 4096, 4096 and 1808.
  for (std::size_t at = 0; at < samples.size(); at += kChunk) {
    const std::size_t n = std::min(kChunk, samples.size() - at);
    float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
    for (std::size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    drain();
  }
  // Zero marks the end of input, which releases the last blocks, hence another drain.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &og) != 0) writePage(og);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  // fclose comes first in the expression so it runs even after a failure; it can also fail itself,
  // when flushing buffered data.
  ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    *error = "writing '" + tmp + "' failed";
    std::remove(tmp.c_str());
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    *error = "cannot move '" + tmp + "' to '" + path + "': " + ec.message();
    return false;
  }
  return true;
}

}  // namespace soundgen
