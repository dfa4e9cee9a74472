#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace almanova {

// Three-way comparison of two elements: negative, zero or positive.
template <typename T>
using TComparer = std::function<int(const T& Left, const T& Right)>;

// The default comparison of an element type: its own ordering. Element types without one (the day
// cells, the reminder rows) have no default; sorting, searching, de-duplicating or comparing such
// arrays needs an explicit comparer and does not compile otherwise.
template <std::totally_ordered T>
int DefaultCompare(const T& Left, const T& Right)
{
    return Left < Right ? -1 : (Right < Left ? 1 : 0);
}

// A growable array of values. Elements are stored and handed out as copies; assigning one array to
// another copies the elements.
//
// Operations whose arguments the callers are trusted to keep in range (GetItem, SetItem, the
// enumerator's Current, SetLen, SubArray, the many-element Insert, the two-argument Delete with a
// negative start or count) reject bad arguments with std::out_of_range and leave the array as it
// was. The range forms of Sort and BinarySearch do the same.
template <typename T>
class TArrayEx {
public:
    using TIndex = std::ptrdiff_t;

    // Walks the array it was made from, which must outlive it. It reads the array's current content
    // at every step, so it never reads past the end even when the array shrinks underneath it.
    class TEnumerator {
    public:
        explicit TEnumerator(const TArrayEx& AValue) : FValue(&AValue) {}

        bool MoveNext()
        {
            if (FIndex >= FValue->Count())
                return false;
            ++FIndex;
            return FIndex < FValue->Count();
        }
        T Current() const { return FValue->GetItem(FIndex); }

    private:
        const TArrayEx* FValue;
        TIndex FIndex = -1;
    };

    TArrayEx() = default;
    TArrayEx(std::initializer_list<T> Value) : FData(Value) {}
    TArrayEx(std::vector<T> Value) : FData(std::move(Value)) {}

    static TArrayEx Create(std::initializer_list<T> Value) { return TArrayEx(Value); }
    static TArrayEx Create(const TArrayEx& Value) { return Value.Clone(); }
    static TArrayEx Create(const T& Value) { return TArrayEx(std::vector<T>{Value}); }

    TIndex Count() const { return static_cast<TIndex>(FData.size()); }
    TIndex GetLen() const { return Count(); }
    void SetLen(TIndex Value)
    {
        CheckArgument(Value >= 0);
        FData.resize(static_cast<std::size_t>(Value));
    }
    TIndex ByteLen() const { return Count() * static_cast<TIndex>(sizeof(T)); }

    T GetItem(TIndex AIndex) const { return FData[Checked(AIndex)]; }
    void SetItem(TIndex AIndex, const T& Value) { FData[Checked(AIndex)] = Value; }

    void SetValue(std::initializer_list<T> Value) { FData.assign(Value); }
    std::vector<T> ToArray() const { return FData; }

    TArrayEx SubArray(TIndex AFrom, TIndex ACount) const
    {
        CheckArgument(AFrom >= 0 && ACount >= 0);
        TArrayEx result;
        result.FData.resize(static_cast<std::size_t>(ACount));
        if (AFrom < Count()) {
            const TIndex n = std::min(ACount, Count() - AFrom);
            std::copy_n(FData.begin() + AFrom, n, result.FData.begin());
        }
        return result;
    }
    TArrayEx Clone() const { return *this; }

    void Append(const T& Value) { FData.push_back(Value); }
    void Append(const TArrayEx& Values) { Insert(Count(), Values); }
    void Append(const std::vector<T>& Values) { Insert(Count(), Values); }
    void Append(std::initializer_list<T> Values) { Insert(Count(), Values); }

    // One element: a bad index is reported by -1 and changes nothing.
    TIndex Insert(TIndex AIndex, const T& Value)
    {
        if (AIndex < 0 || AIndex > Count())
            return -1;
        FData.insert(FData.begin() + AIndex, Value);
        return AIndex;
    }
    TIndex Insert(TIndex AIndex, std::initializer_list<T> Values) { return InsertRange(AIndex, Values); }
    TIndex Insert(TIndex AIndex, const std::vector<T>& Values) { return InsertRange(AIndex, Values); }
    // Through a copy, so that an array may be inserted into itself.
    TIndex Insert(TIndex AIndex, const TArrayEx& Values) { return InsertRange(AIndex, Values.ToArray()); }

    void Delete(TIndex AIndex) { Delete(AIndex, 1); }
    // A start at or beyond the end changes nothing; a run reaching past the end is cut there.
    void Delete(TIndex AFrom, TIndex ACount)
    {
        CheckArgument(AFrom >= 0 && ACount >= 0);
        if (AFrom >= Count())
            return;
        const TIndex n = std::min(ACount, Count() - AFrom);
        FData.erase(FData.begin() + AFrom, FData.begin() + AFrom + n);
    }
    void Clear() { FData.clear(); }

    // Keeps the last occurrence of every value; the survivors come out in reverse order of those
    // last occurrences: [a, b, a, c] gives [c, a, b].
    void Unique()
        requires std::totally_ordered<T>
    {
        std::vector<T> result;
        for (auto it = FData.rbegin(); it != FData.rend(); ++it) {
            bool seen = false;
            for (auto kept = result.rbegin(); kept != result.rend() && !seen; ++kept)
                seen = DefaultCompare(*kept, *it) == 0;
            if (!seen)
                result.push_back(*it);
        }
        FData = std::move(result);
    }

    void Sort()
        requires std::totally_ordered<T>
    {
        Sort(DefaultCompare<T>);
    }
    void Sort(const TComparer<T>& Comparer) { QuickSort(Comparer, 0, Count() - 1); }
    void Sort(const TComparer<T>& Comparer, TIndex Index, TIndex ACount)
    {
        CheckRange(Index, ACount);
        if (ACount > 1)
            QuickSort(Comparer, Index, Index + ACount - 1);
    }

    // The array (or the run) must be sorted by the same comparer. FoundIndex is the lowest index of a
    // run of equal elements when found, else where Item would go to keep the order.
    bool BinarySearch(const T& Item, TIndex& FoundIndex) const
        requires std::totally_ordered<T>
    {
        return BinarySearch(Item, FoundIndex, DefaultCompare<T>);
    }
    bool BinarySearch(const T& Item, TIndex& FoundIndex, const TComparer<T>& Comparer) const
    {
        return BinarySearch(Item, FoundIndex, Comparer, 0, Count());
    }
    bool BinarySearch(const T& Item, TIndex& FoundIndex, const TComparer<T>& Comparer, TIndex Index,
                      TIndex ACount) const
    {
        CheckRange(Index, ACount);
        TIndex low = Index;
        TIndex high = Index + ACount - 1;
        bool found = false;
        while (low <= high) {
            const TIndex mid = low + (high - low) / 2;
            const int c = Comparer(FData[static_cast<std::size_t>(mid)], Item);
            if (c < 0) {
                low = mid + 1;
            } else {
                high = mid - 1;
                found = found || c == 0;
            }
        }
        FoundIndex = low;
        return found;
    }

    bool Contains(const T& Item) const
        requires std::totally_ordered<T>
    {
        for (const T& element : FData)
            if (DefaultCompare(element, Item) == 0)
                return true;
        return false;
    }

    TEnumerator GetEnumerator() const { return TEnumerator(*this); }
    // Range-for over the elements.
    auto begin() const { return FData.begin(); }
    auto end() const { return FData.end(); }

    operator std::vector<T>() const { return FData; }

    friend TArrayEx operator+(const TArrayEx& Left, const TArrayEx& Right)
    {
        TArrayEx result = Left;
        result.Append(Right);
        return result;
    }
    friend TArrayEx operator+(const TArrayEx& Left, const T& Right)
    {
        TArrayEx result = Left;
        result.Append(Right);
        return result;
    }
    friend TArrayEx operator+(const T& Left, const TArrayEx& Right) { return Create(Left) + Right; }
    friend TArrayEx operator+(const TArrayEx& Left, std::initializer_list<T> Right)
    {
        return Left + TArrayEx(Right);
    }
    friend TArrayEx operator+(std::initializer_list<T> Left, const TArrayEx& Right)
    {
        return TArrayEx(Left) + Right;
    }

    friend bool operator==(const TArrayEx& Left, const TArrayEx& Right)
        requires std::totally_ordered<T>
    {
        return EqualElements(Left.FData.begin(), Left.FData.end(), Right.FData.begin(), Right.FData.end());
    }
    friend bool operator==(const TArrayEx& Left, const std::vector<T>& Right)
        requires std::totally_ordered<T>
    {
        return EqualElements(Left.FData.begin(), Left.FData.end(), Right.begin(), Right.end());
    }
    friend bool operator==(const TArrayEx& Left, std::initializer_list<T> Right)
        requires std::totally_ordered<T>
    {
        return EqualElements(Left.FData.begin(), Left.FData.end(), Right.begin(), Right.end());
    }

private:
    static void CheckArgument(bool valid)
    {
        if (!valid)
            throw std::out_of_range("Argument out of range");
    }
    std::size_t Checked(TIndex AIndex) const
    {
        CheckArgument(AIndex >= 0 && AIndex < Count());
        return static_cast<std::size_t>(AIndex);
    }
    void CheckRange(TIndex Index, TIndex ACount) const
    {
        CheckArgument(Index >= 0 && ACount >= 0 && ACount <= Count() - Index);
    }

    template <typename Range>
    TIndex InsertRange(TIndex AIndex, const Range& Values)
    {
        CheckArgument(AIndex >= 0 && AIndex <= Count());
        FData.insert(FData.begin() + AIndex, Values.begin(), Values.end());
        return AIndex;
    }

    template <typename LeftIt, typename RightIt>
    static bool EqualElements(LeftIt left, LeftIt leftEnd, RightIt right, RightIt rightEnd)
    {
        if (leftEnd - left != rightEnd - right)
            return false;
        for (; left != leftEnd; ++left, ++right)
            if (DefaultCompare(*left, *right) != 0)
                return false;
        return true;
    }

    // Hoare partitioning around the middle element, recursing on the left part and looping on the
    // right; the comparer always gets an element as Left and the pivot copy as Right. The scans stop
    // at the ends of the run, so even a comparer that contradicts itself never leads outside it.
    void QuickSort(const TComparer<T>& Comparer, TIndex L, TIndex R)
    {
        if (FData.empty() || R - L <= 0)
            return;
        TIndex I = 0;
        do {
            I = L;
            TIndex J = R;
            const T P = FData[static_cast<std::size_t>(L + (R - L) / 2)];
            do {
                while (I < R && Comparer(FData[static_cast<std::size_t>(I)], P) < 0)
                    ++I;
                while (J > L && Comparer(FData[static_cast<std::size_t>(J)], P) > 0)
                    --J;
                if (I <= J) {
                    if (I != J)
                        std::swap(FData[static_cast<std::size_t>(I)], FData[static_cast<std::size_t>(J)]);
                    ++I;
                    --J;
                }
            } while (I <= J);
            if (L < J)
                QuickSort(Comparer, L, J);
            L = I;
        } while (I < R);
    }

    std::vector<T> FData;
};

} // namespace almanova
