#pragma once
#include "ui/frame/Document.h"

// The editor's document: it holds nothing; the look lives in the Pipeline and the panels.
class VErazorOREdo : public AppFrame::Document {};
