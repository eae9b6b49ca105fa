// A KVF text read into a conversion tree by the reader of a format's policy:
// the tree, and the report of the conversion it belongs to.
#pragma once

#include <string>

#include "MathMLConvert/core/MlContext.h"
#include "MathMLConvert/kvf/KvfReader.h"

struct KvfRead {
  CMlContext context;
  CMlKvfReader reader;
  bool ok;

  explicit KvfRead(const std::string& text, const KvfReaderPolicy& policy = kKvfMathMLPolicy,
                   bool warningComments = false)
      : reader(policy, context, warningComments), ok(reader.ReadKvf(text)) {}

  const CMlError& Error() const { return context.Error(); }
  std::string Warnings() const { return context.Warnings().OutputToString(); }
  // The document's box (the root holds it), and the first node in it.
  CMlTemplate& Content() const { return *static_cast<CMlTemplate*>(reader.Root()->GetChild(0)); }
  CMlBase* First() const { return Content().GetChild(0); }
};
