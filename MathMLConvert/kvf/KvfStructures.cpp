// The one list of structure readers. Each structure element adds its
// entries here when it is built.
#include "MathMLConvert/kvf/KvfStructures.h"

const KvfTemplateReader kKvfTemplateReaders[64] = {};

const KvfAccentReader kKvfAccentReader = nullptr;
const KvfMultiLineMaker kKvfMultiLineMaker = nullptr;
const KvfMultiScriptReader kKvfMultiScriptReader = nullptr;
