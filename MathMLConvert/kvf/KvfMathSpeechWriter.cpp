// The spoken-text writer: the tree's English text as its nodes speak it.
#include "MathMLConvert/kvf/KvfExport.h"

CMlKvfMathSpeech::CMlKvfMathSpeech(const st_export_param_mathspeech& params)
    : CMlKvfExport(kKvfMathSpeechPolicy, false), m_Params(params) {}

bool CMlKvfMathSpeech::OutputMathSpeech(std::string& out) {
  if (!Root()) return false;
  out = Root()->GenerateMathSpeech(m_Context, m_Params);
  return true;
}
