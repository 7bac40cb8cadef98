#pragma once
// A picture knows its own extent in its own units (user coordinates) and how to render itself on
// a canvas. The adaptors wrap another picture: the null adaptor forwards everything, the standard
// adaptor overrides the area of interest, scale, rotation, margin or the whole user-to-canvas
// transformation, so a caller can show any picture framed as it likes.

#include "KVCG_AffineTransformation.h"
#include "KVPIC_Types.h"

class KVPIC_Canvas;

class KVPIC_Picture {
public:
    KVPIC_Picture() = default;
    KVPIC_Picture(const KVPIC_Picture &) = default;
    KVPIC_Picture &operator=(const KVPIC_Picture &) = default;
    virtual ~KVPIC_Picture() = default;

    // Origin (0, 0), extent (100, 100) unless a picture says otherwise.
    virtual KVPIC_BBox GetAxisAlignedBoundingBoxInUserCoords() const;
    virtual double GetAxisRotationInDegreesCounterclockwise() const;
    // The picture's box fitted into the canvas at the largest scale, rotated by its rotation.
    virtual KVCG_AffineTransformation ComputeUserToCanvasTransformation(KVPIC_Canvas &canvas) const;
    // A test picture: the canvas frame, a frame 10 mm inside it and a red user square.
    virtual void RenderPicture(KVPIC_Canvas &canvas) const;

    // Sets the picture's transformation on the canvas and renders the picture.
    void DrawPicture(KVPIC_Canvas &canvas) const;
};

class KVPIC_NullPictureAdaptor : public KVPIC_Picture {
public:
    // Adapts a picture it does not own.
    explicit KVPIC_NullPictureAdaptor(const KVPIC_Picture &picture);
    // Adapts a picture it owns and deletes.
    explicit KVPIC_NullPictureAdaptor(const KVPIC_Picture *picture);
    KVPIC_NullPictureAdaptor(const KVPIC_NullPictureAdaptor &) = delete;
    KVPIC_NullPictureAdaptor &operator=(const KVPIC_NullPictureAdaptor &) = delete;
    ~KVPIC_NullPictureAdaptor() override;

    KVPIC_BBox GetAxisAlignedBoundingBoxInUserCoords() const override;
    double GetAxisRotationInDegreesCounterclockwise() const override;
    KVCG_AffineTransformation ComputeUserToCanvasTransformation(KVPIC_Canvas &canvas) const override;
    void RenderPicture(KVPIC_Canvas &canvas) const override;

    const KVPIC_Picture &GetAdaptedPicture() const { return *Adapted; }

private:
    const KVPIC_Picture *Adapted;
    bool OwnsAdapted;
};

class KVPIC_StandardPictureAdaptor : public KVPIC_NullPictureAdaptor {
public:
    // The rotation angle while no rotation is set.
    static constexpr double UnsetRotationAngle = -9.9e29;

    explicit KVPIC_StandardPictureAdaptor(const KVPIC_Picture &picture);
    explicit KVPIC_StandardPictureAdaptor(const KVPIC_Picture *picture);

    // Resets everything but the explicit transformation, which only loses its flag.
    void Initialize();
    void SetAreaOfInterest(const KV_Rectangle<double> &areaOfInterestInUserCoords);
    void SetScale(double userCoordUnitsPerMillimeter);
    void SetRotationAngle(double degreesCounterclockwise);
    void SetMargin(double millimeters);
    void SetUserToCanvasTransformation(const KVCG_AffineTransformation &transformation);

    KVPIC_BBox GetAxisAlignedBoundingBoxInUserCoords() const override;
    double GetAxisRotationInDegreesCounterclockwise() const override;
    KVCG_AffineTransformation ComputeUserToCanvasTransformation(KVPIC_Canvas &canvas) const override;
    void RenderPicture(KVPIC_Canvas &canvas) const override;

private:
    KVPIC_BBox ManualAreaOfInterest;
    double ManualScale = 0;
    double RotationAngle = UnsetRotationAngle;
    double Margin = 0;
    KVCG_AffineTransformation ExplicitTransformation;
    bool ExplicitTransformationIsSet = false;
};
