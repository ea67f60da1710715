// Every record decoder, over the bytes of a damaged or foreign data file: a
// record decodes whatever its bytes hold (length bytes beyond their field's
// maximum included), and encoding what was decoded is stable: decoding and
// encoding it again gives the same bytes.
#include <cstdlib>

#include "model/record_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

template <typename Record>
void CheckDecoder(const Bytes& bytes) {
  Bytes once;
  for (const Record& record : DecodeRecords<Record>(bytes)) AppendEncoded(once, record);
  if (once.size() != WholeRecordCount<Record>(bytes) * kRecordSize<Record>) abort();
  Bytes twice;
  for (const Record& record : DecodeRecords<Record>(once)) AppendEncoded(twice, record);
  if (twice != once) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Bytes bytes(data, data + size);
  CheckDecoder<EmpireRecord>(bytes);
  CheckDecoder<PlanetRecord>(bytes);
  CheckDecoder<PlanetSortEntry>(bytes);
  CheckDecoder<EmpireSortEntry>(bytes);
  CheckDecoder<OrderRecord>(bytes);
  CheckDecoder<ResultRecord>(bytes);
  CheckDecoder<MessageRecord>(bytes);
  CheckDecoder<EmpireEvent>(bytes);
  return 0;
}
