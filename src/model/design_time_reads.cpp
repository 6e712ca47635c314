#include "model/design_time_reads.h"

#include <string>

#include "data/connection.h"
#include "data/data_error.h"
#include "data/dataset.h"

namespace mardelle {

ReadBounds DesignTimeBounds() {
  return {kDesignTimeRows, kDesignTimeSeconds, true, kDesignTimeMegabytes * 1024 * 1024};
}

void DesignTimeReads::Apply(DataSet& ds, bool savedActive) {
  ds.SetBounds(DesignTimeBounds());
  if (!savedActive) {
    ds.Close();
    return;
  }
  if (ds.Active()) return;
  if (std::chrono::steady_clock::now() - start_ >= std::chrono::seconds(kDesignTimeSeconds))
    throw DataError("\"" + ds.Name() + "\" is left closed: the page's data sets took longer than " +
                    std::to_string(kDesignTimeSeconds) + " seconds to open.");
  // A data set left closed leaves its connection as it was, too.
  DbConnection* connection = ds.Connection();
  const bool wasConnected = connection && connection->Connected();
  auto leaveAsItWas = [&] {
    if (connection && !wasConnected) connection->SetConnected(false);
  };
  const auto began = std::chrono::steady_clock::now();
  try {
    ds.CheckPlainRead();
    ds.Open();
  } catch (const ReadTooLarge&) {
    leaveAsItWas();
    throw DataError("\"" + ds.Name() + "\" is left closed: reading it takes more than " +
                    std::to_string(kDesignTimeMegabytes) + " MB.");
  } catch (const DataError&) {
    leaveAsItWas();
    // The provider's own words do not say which data set ran out of time.
    if (std::chrono::steady_clock::now() - began >= std::chrono::seconds(kDesignTimeSeconds))
      throw DataError("\"" + ds.Name() + "\" is left closed: reading it took longer than " +
                      std::to_string(kDesignTimeSeconds) + " seconds.");
    throw;
  } catch (...) {
    leaveAsItWas();
    throw;
  }
}

}  // namespace mardelle
